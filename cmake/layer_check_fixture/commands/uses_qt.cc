// A toolkit header below the front-end.
#include <QWidget>
