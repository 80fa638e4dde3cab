// Centring a top-level window's whole frame, title bar included, on the
// primary screen. Its size is known before it is first shown, but not its
// frame: that is the window manager's, known once the window is framed.
#ifndef DUNRA_GUI_QT_SCREEN_CENTRING_H_
#define DUNRA_GUI_QT_SCREEN_CENTRING_H_

class QWidget;

namespace dunra {

// Places the not yet shown `window` centred as if it had no frame, and
// centres its frame when it is first exposed. Later moves are the user's.
void CentreOnScreen(QWidget& window);

}  // namespace dunra

#endif  // DUNRA_GUI_QT_SCREEN_CENTRING_H_
