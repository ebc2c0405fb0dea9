#include "shell/Foto.h"

#include "controls/Image.h"

#include <QFile>

TFormFoto *FormFoto = nullptr;

TFormFoto::TFormFoto(QWidget *parent)
    : Platform::Form(parent)
{
    setObjectName(QStringLiteral("FormFoto"));
    // An edition brings two photos or four: with two, the store holds each twice, so
    // the show alternates between them.
    const bool fourPhotos = QFile::exists(QStringLiteral(":/pictures/foto4.jpg"));
    const char *const paths[] = {":/pictures/foto1.jpg", ":/pictures/foto2.jpg",
                                 fourPhotos ? ":/pictures/foto3.jpg" : ":/pictures/foto1.jpg",
                                 fourPhotos ? ":/pictures/foto4.jpg" : ":/pictures/foto2.jpg"};
    Platform::Image **images[] = {&Image1, &Image2, &Image3, &Image4};
    for (int i = 0; i < 4; ++i) {
        auto *image = new Platform::Image(this);
        image->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        image->setPicture(QImage(QString::fromLatin1(paths[i])));
        *images[i] = image;
    }
}

TFormFoto::~TFormFoto() = default;
