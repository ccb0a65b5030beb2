// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
class QWidget;

namespace tunorama {

// Whether a widget's caption shows whole in its box in the widget's own
// font: labels (word-wrapped ones by their height), check boxes and buttons.
// The part of the box that a sibling drawn above it covers does not count.
// A widget without a caption fits.
bool captionFits(const QWidget* widget);

// Makes every caption under root fit its box, the boxes staying where the
// layout puts them: first a condensed face of the same family where one is
// installed, then a font smaller by small steps until the caption fits.
void fitCaptions(QWidget* root);

}  // namespace tunorama
