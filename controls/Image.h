#pragma once

#include <QImage>
#include <QWidget>

namespace Platform {

// A picture control: shows its picture at the picture's own size in its top-left
// corner, with the picture's transparency; sized to the picture when it is set.
class Image final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Image)

public:
    explicit Image(QWidget *parent = nullptr);

    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};

} // namespace Platform
