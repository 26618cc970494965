#pragma once

// The window that stands on the screen while a game project loads: a fixed, frameless picture
// with the editor's version and the maker's notice over its lower left part.

#include <QWidget>

class LoaddingDialog : public QWidget
{
    Q_OBJECT

public:
    LoaddingDialog();
};
