#pragma once

// What a user sees wrong on a dialog page, found from the widgets themselves: two shown
// controls drawn over each other, a control that sticks out of the window or box it sits
// in, a text that needs more room than its control gives it, measured with the control's
// own font and the style's text rectangles, and a disabled control drawn as if enabled.

#include <QFont>
#include <QRect>
#include <QString>
#include <string>
#include <vector>

class QWidget;

// A text the window paints itself: it must fit room and must not run under a control.
struct PaintedText {
    QString text;
    QRect room;  // window coordinates
    QFont font;
    int flags;   // Qt alignment flags the text is drawn with
};

// Every fault of the window as it would show now, one line each.
std::vector<std::string> LayoutFaults(const QWidget& window,
                                      const std::vector<PaintedText>& painted = {});

// Every shown control the page disables itself (not through a disabled parent) that draws
// the same pixels when enabled: a user cannot tell it does nothing. Each is enabled for one
// grab and disabled again.
std::vector<std::string> DisabledLookFaults(QWidget& window);
