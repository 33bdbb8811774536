#pragma once

// A store cell's look: locked with its price, owned but not in use, or the ball in use.
enum class BallState { LOCKED = 0, UNSELECTED = 1, SELECTED = 2 };
