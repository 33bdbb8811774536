#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class Sprite;
namespace ui {
class Text;
}
}  // namespace engine
class BallInfo;

// The ball store: one cell per ball ("BallSelected0".."BallSelected6"), the diamond count, and the
// panel's show and hide. Ball i shows picture and colour i mod 10 and costs price i. Lists too
// short for the balls are refused at load with a log line (no cell is built), a stored selection
// without a cell is skipped, and a ball bought earlier shows as owned: no price, not "Locked".
class StoreController : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Sprite>> ballsSprite;
    std::vector<engine::Color> ballsColor;
    std::vector<int> ballsPrice;
    engine::Ref<engine::GameObject> ballContainer;
    std::function<BallInfo*(engine::GameObject* parent)> ballStorePrefab;
    engine::Ref<engine::ui::Text> diamondText;
    engine::Ref<engine::Component> gridLayout;  // the cells' layout; not touched here
    int numBall = 7;

    // Pictures and colours repeat every ten balls.
    static constexpr int kLooksCycle = 10;

    void loadBallInfo();
    void showSelectedBallMenu();
    void hideSelectedBallMenu();
    void updateDiamondNum(int diamonds);

    engine::Color colorOf(int id) const;
    // The store of the game state, or the scene's.
    static StoreController* current();
    // Whether the lists cover `numBall` balls; logs what is short.
    bool listsCoverBalls() const;
    const std::vector<engine::Ref<BallInfo>>& cells() const { return cells_; }

protected:
    void awake() override;
    void start() override;

private:
    std::vector<engine::Ref<BallInfo>> cells_;
};
