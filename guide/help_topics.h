#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The help window's topics: captions, places in the tab column and texts, fixed in the
// program.

namespace vm {

inline constexpr int HelpTopicCount = 7;

struct HelpHeading {
    int Index = 0;            // the topic's number, as other windows ask for it
    std::string_view Caption; // begins with a blank
    std::int32_t Top = 0;     // twips inside the tab column
    bool Visible = true;
};

// In the order of their numbers 0 to 6.
const std::array<HelpHeading, HelpTopicCount>& HelpHeadings();
// The topic with the given caption (" Disclaimer"), or -1.
int HelpTopicIndex(std::string_view caption);

struct HelpParagraph {
    std::string_view Text;
    bool BlankAfter = false; // headings of sections and versions are followed by a blank line
};

const std::vector<HelpParagraph>& HelpParagraphs(int index);
// The text box's text for a topic: each paragraph and a line break, an empty line after the
// headings. Empty for a number that names no topic.
std::string HelpTopicText(int index);

} // namespace vm
