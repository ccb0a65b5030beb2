// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Binds a widget to an observed field of the core, both ways: the widget
// shows the field, and the user's input is written to it. Updates from the
// core never run a handler a second time: the widget's signals are blocked
// while it is updated, and user input goes through the same core writes as
// code does, so the chains come to rest in the same way.
//
// Every subscription is made with the widget as its context, so a widget
// that goes (a closed dialog, a view torn down) leaves no handler behind.
#include "core/observed.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QScrollBar;

namespace tunorama {

// The list box shows the list's entries and the selection's row. A list can
// change thousands of times in one command: the view redraws once, when the
// event loop comes round. Returns what redraws it at once (for a caller that
// needs the view current now).
std::function<void()> bindList(QListWidget* view, ObservedList& list, const ListSelection* selection);
// The text box shows the text; with userEdits, what the user types is
// written to it.
void bindText(QLineEdit* view, ObservedText& text, bool userEdits);
// The scroll bar shows the value and its bounds; a move the value refuses
// puts the bar back.
void bindBar(QScrollBar* view, BoundedValue& bar);
// The check box shows the flag; a click sets it.
void bindFlag(QCheckBox* view, Observed<bool>& flag);

}  // namespace tunorama
