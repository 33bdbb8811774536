#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"

namespace engine::ui {
class Text;
}

// Accent folding of Vietnamese text (for search) and score formatting. Placed on an object, it
// also writes each listed text element's object name into that element when it starts.
class StringUtils : public engine::Component {
public:
    std::vector<engine::Ref<engine::ui::Text>> tranlateText;

    static constexpr const char* NOTICE_ERROR_WRONG = "Mạng làm sao thế nhể, vui lòng thử lại sau!";

    // Folds precomposed Vietnamese letters to plain ones, keeping case; everything else, invalid
    // UTF-8 included, passes unchanged.
    static std::string ConvertStringToUnUnicode(std::string_view text);
    // NFD, then drops the marks of U+0300..U+036F and maps đ/Đ; the result stays decomposed.
    static std::string convertToUnSign3(std::string_view text);
    // Whole number grouped in thousands ("{0:#,###0}"). The separator is a parameter rather than
    // the process locale, whose lookup can throw and would make output machine-dependent.
    static std::string getNumberDot(double value);
    static std::string getNumberDot(double value, std::string_view groupSeparator);

    static constexpr std::string_view kDefaultGroupSeparator = ",";

protected:
    void start() override;
};
