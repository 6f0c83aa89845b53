/*
 * Computes a column's scroll bar in twips: the thumb's height, k (list twips per thumb twip), and
 * where the thumb goes after an arrow step, a page, a drag or a wheel turn. Callers take k from
 * ScrollRatio and the height from ThumbHeight, pass them to the movers, and turn the resulting top
 * into the bars' offset with ScrollOffset.
 */
#include "display/scroll_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/whole_numbers.h"

namespace vm {

namespace {

// An arrow step in thumb twips; k is at least a small positive number.
std::int32_t ArrowStep(double k) {
    // The thumb moves ArrowStepTwips divided by k: k = 2 gives 75; the 0.01 floor keeps a zero or
    // negative k from dividing by zero.
    return RoundToInt32(ArrowStepTwips / std::max(k, 0.01));
}

} // namespace

std::int32_t ThumbHeight(std::int32_t innerHeight, std::int32_t panelHeight,
                         std::int32_t panelTag) {
    if (panelTag <= 0)
        return MinThumbHeight;
    const double height =
        static_cast<double>(innerHeight - 2 * ThumbTrackTop) * panelHeight / panelTag;
    return std::max(MinThumbHeight, RoundToInt32(height));
}

double ScrollRatio(std::int32_t panelTag, std::int32_t panelHeight, std::int32_t menuBarHeight,
                   std::int32_t innerHeight) {
    const double visible = panelHeight / 15.0 - menuBarHeight / 15.0;
    double k = visible > 0 ? (panelTag / 15.0) / visible : 1.0;

    const std::int32_t thumb = ThumbHeight(innerHeight, panelHeight, panelTag);
    const double computed =
        panelTag > 0 ? static_cast<double>(innerHeight - 2 * ThumbTrackTop) * panelHeight / panelTag
                     : 0.0;
    const std::int32_t range = innerHeight - 2 * ThumbTrackTop - thumb;
    // Example: inner 3000, panel 3000, tag 60000, menu bar 300: k starts near 22.2; the raw thumb,
    // 123, is held at 600, the range is 1860, and k rises to 57000 / 1860 ≈ 30.6.
    if (computed < MinThumbHeight && range > 0 && panelTag > panelHeight)
        k = std::max(k, static_cast<double>(panelTag - panelHeight) / range);
    return k;
}

std::int32_t ScrollOffset(std::int32_t thumbTop, double k) {
    // Example: thumbTop 370 with k = 2 gives −200; floor rounds toward the more negative value.
    return static_cast<std::int32_t>(std::floor(-(thumbTop - ThumbTrackTop) * k));
}

std::int32_t WheelThumbTop(std::int32_t thumbTop, double k, std::int32_t bars,
                           std::int32_t barHeight, std::int32_t thumbHeight, std::int32_t downTop) {
    if (k <= 0)
        return thumbTop;
    // Goes through the list offset so the wheel moves whole bars whatever k is, then back to a
    // thumb top.
    const double target = ScrollOffset(thumbTop, k) - static_cast<double>(bars) * barHeight;
    const auto wanted = ThumbTrackTop + static_cast<std::int32_t>(std::lround(-target / k));
    return thumbTop + LimitDrag(thumbTop, wanted - thumbTop, thumbHeight, ArrowHeight, downTop);
}

std::int32_t DownArrowTop(std::int32_t innerHeight) {
    return innerHeight - ArrowHeight;
}

std::int32_t ArrowDownTop(std::int32_t thumbTop, double k, std::int32_t thumbHeight,
                          std::int32_t downTop) {
    std::int32_t top = thumbTop + ArrowStep(k);
    if (top + thumbHeight > downTop - 15)
        top = downTop - 15 - thumbHeight;
    return top;
}

std::int32_t ArrowUpTop(std::int32_t thumbTop, double k, std::int32_t upHeight) {
    return std::max(thumbTop - ArrowStep(k), upHeight + 15);
}

std::int32_t LimitDrag(std::int32_t thumbTop, std::int32_t delta, std::int32_t thumbHeight,
                       std::int32_t upHeight, std::int32_t downTop) {
    if (thumbTop + delta < upHeight + 15)
        delta = upHeight + 15 - thumbTop;
    // Checked after the upper limit, so a thumb too tall for the track ends held against the lower
    // end.
    if (thumbTop + delta + thumbHeight > downTop - 15)
        delta = downTop - 15 - thumbHeight - thumbTop;
    return delta;
}

std::int32_t PageDownTop(std::int32_t thumbTop, std::int32_t thumbHeight, std::int32_t innerHeight,
                         std::int32_t downHeight) {
    std::int32_t top = thumbTop + thumbHeight;
    if (top + thumbHeight > innerHeight - downHeight - 15)
        top = innerHeight - thumbHeight - downHeight - 15;
    return top;
}

std::int32_t PageUpTop(std::int32_t thumbTop, std::int32_t thumbHeight, std::int32_t upHeight) {
    return std::max(thumbTop - thumbHeight, upHeight + 15);
}

} // namespace vm
