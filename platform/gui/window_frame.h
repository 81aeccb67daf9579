// Windows placed and sized by their frame, as the class library's forms are: a form's Left,
// Top and Width are those of the whole window, title bar and borders included. Qt learns a
// window's frame only after the window manager has framed it; these ask the window manager for it
// beforehand, so that the first showing already lands where it should. Without a window manager
// the frame is nothing. Main thread only.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QShowEvent>
#include <QSize>

class QString;
class QWidget;

namespace kv {

// The widths of the frame's left, top, right and bottom parts around the top-level `window`.
QMargins frameExtents(QWidget* window);

// Places the window so that its frame's top-left corner lies at `topLeft` (screen pixels).
void moveFrame(QWidget* window, QPoint topLeft);

// Places the window so that its frame is centred on the desktop of the primary screen.
void centreFrame(QWidget* window);

// Places the window so that its frame is centred on the frame of `owner`'s window (on the
// desktop when there is no owner, or it is not shown), kept on the desktop.
void centreFrameOver(QWidget* window, QWidget* owner);

// Moves the shown window by as little as puts its frame inside the available area of its
// screen (the desktop without its panels); a window that lies inside stays where it is.
void keepFrameOnDesktop(QWidget* window);

// Gives the window the outer width `width` (frame included); its height stays.
void setOuterWidth(QWidget* window, int width);

// The client area that the window's frame leaves of the outer size `outer`.
QSize clientSizeWithin(QWidget* window, QSize outer);

// The least outer width of a window whose title bar shows `caption` whole: the caption in the
// title font and room for the window manager's buttons.
int captionWidth(const QString& caption);

// Sets the window's caption. An empty caption shows an empty title bar, where Qt would show the
// program's name; call it once the window is built, just before it is shown.
void setCaption(QWidget* window, const QString& caption);

// A dialog of class `Dialog` whose frame is centred on its owner's frame each time it is shown.
// Qt centres a dialog's client area and guesses the frame from other windows; the dialog is
// placed here once it has its final size (its own showEvent) and before it is mapped.
template <class Dialog>
class OwnerCentred : public Dialog {
  public:
    using Dialog::Dialog;

  protected:
    void showEvent(QShowEvent* event) override {
        Dialog::showEvent(event);
        if (!event->spontaneous())
            centreFrameOver(this, this->parentWidget());
    }
};

}  // namespace kv
