#pragma once
#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace engine::ui {
class InputField;
}

// The nickname popup: opens with a proposed name and checks the length of the typed one. Lengths
// count code points, and the proposal cuts the id at a code point, so a Vietnamese letter is never
// split; an id shorter than the cut is kept whole. The name is neither stored nor sent: a name
// that passes the rule closes the popup, is told in a toast and goes to the rank board.
class UserUpdateController : public engine::Component {
public:
    static constexpr int kShortest = 5;
    static constexpr int kLongest = 20;
    static constexpr int kIdCharacters = 10;
    static constexpr const char* kRule = "Nick name phải từ 5 đến 20 ký tự, vui lòng chọn nick name khác!";

    static constexpr const char* kAcceptedToast = "Biệt danh mới: ";

    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::ui::InputField> inputText;
    // The last name that passed the rule ("" before any), and who shows it.
    std::string acceptedName;
    std::function<void(const std::string&)> onNameAccepted;

    void Show();
    void Show(const std::string& id);
    void Hide();
    // The confirm button.
    void UpdateUserName();

    // "Player" and the id's first kIdCharacters code points.
    static std::string proposedName(const std::string& id);
    static bool isValidLength(const std::string& name);
    // The typed name on one line inside its box, smaller when it must be (the input's text).
    void fitTypedName();
};
