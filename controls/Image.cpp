/*
 * Keeps a picture, resizes the widget to its size on each set, and paints it unscaled from the
 * top-left corner.
 */
#include "controls/Image.h"

#include <QPainter>

namespace Platform {

Image::Image(QWidget *parent)
    : QWidget(parent)
{
}

void Image::setPicture(const QImage &picture)
{
    m_picture = picture;
    resize(picture.size());
    update();
}

void Image::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

} // namespace Platform
