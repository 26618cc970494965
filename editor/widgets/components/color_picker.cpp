#include "widgets/components/color_picker.h"

ColorPicker::ColorPicker(QWidget* parent) : QToolButton(parent)
{
    setup();
}

void ColorPicker::setup()
{
    setObjectName("btn_color_picker");
    connect(this, &QToolButton::clicked, this, &ColorPicker::startPicking);
}

void ColorPicker::startPicking()
{
    delete entrust;
    entrust = new UpdateColorEntrust<ColorPicker>(this, this);
}
