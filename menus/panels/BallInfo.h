#pragma once
#include <array>
#include <memory>

#include "engine/core/Engine.h"
#include "menus/panels/BallState.h"

namespace engine {
class Sprite;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

// One cell of the ball store: the ball's picture in its colour, and its price or its state.
// A tap buys the ball (when the diamonds cover the price) and selects it. The ball is marked
// bought before the diamonds are taken, so an abrupt end between the two never loses diamonds.
class BallInfo : public engine::Component {
public:
    static constexpr const char* kSelected = "Selected";
    static constexpr const char* kLocked = "Locked";
    static constexpr const char* kNotEnoughToast = "Không đủ kim cương để mở quả bóng này!";
    static constexpr const char* kCellPrefix = "BallSelected";

    engine::Ref<engine::ui::Text> selectedText, priceText;
    engine::Ref<engine::ui::Image> img;
    engine::Ref<engine::GameObject> priceObj;
    int price = 0;
    int id = 0;
    // The cell's look per state (locked, owned, in use), when the template has them.
    std::array<engine::Ref<engine::GameObject>, 3> looks;

    void setInfo(int id, int price, std::shared_ptr<engine::Sprite> picture, BallState state);
    void updateState(BallState state);
    // The cell's button.
    void selectBall();

    BallState state() const { return state_; }
    // The cell of ball `n` among the scene's active objects; null when none.
    static BallInfo* findCell(int n);

private:
    void showLook(BallState look);
    BallState state_ = BallState::LOCKED;
};
