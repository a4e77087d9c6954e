/*
 * Draws a progress bar as m_width cells, some filled and the rest unfilled, from the fraction read
 * at each draw.
 */
#include "dialogs/progress.h"

#include <algorithm>
#include <string>

ProgressIndicator::ProgressIndicator(Dialog& dialog, int x, int y, int width, const float* fraction)
    : DialogElement(dialog, x, y, Group::Join), m_width(std::max(0, width)), m_fraction(fraction) {}

void ProgressIndicator::Draw() {
    const float f = m_fraction ? *m_fraction : 0.0f;
    // Compare in float first so huge or NaN fractions cannot overflow the int.
    const float scaled = static_cast<float>(m_width) * f;
    // NaN and non-positive values fail the first test and give 0. For example, width 36 and
    // fraction 0.5 give 18 filled cells and 18 empty ones.
    const int filled = !(scaled > 0.0f)                        ? 0
                       : scaled >= static_cast<float>(m_width) ? m_width
                                                               : static_cast<int>(scaled);
    std::u32string bar(static_cast<size_t>(filled), U'\u2588');
    bar.append(static_cast<size_t>(m_width - filled), U'\u2591');
    Owner().WriteWide(X(), Y(), bar, Owner().NormalColour());
}
