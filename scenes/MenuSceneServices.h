#pragma once

// Installs the menus' advertisement services over the advertisement manager, for the App that
// is running. Answers for an owner that is gone are dropped.
void installMenuServices();
