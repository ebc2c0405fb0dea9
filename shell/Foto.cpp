#include "shell/Foto.h"

#include "controls/Image.h"

TFormFoto *FormFoto = nullptr;

TFormFoto::TFormFoto(QWidget *parent)
    : Platform::Form(parent)
{
    setObjectName(QStringLiteral("FormFoto"));
    // The store holds each of the two pictures twice, so the show alternates between them.
    const char *const paths[] = {":/pictures/foto1.jpg", ":/pictures/foto2.jpg", ":/pictures/foto1.jpg",
                                 ":/pictures/foto2.jpg"};
    Platform::Image **images[] = {&Image1, &Image2, &Image3, &Image4};
    for (int i = 0; i < 4; ++i) {
        auto *image = new Platform::Image(this);
        image->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        image->setPicture(QImage(QString::fromLatin1(paths[i])));
        *images[i] = image;
    }
}

TFormFoto::~TFormFoto() = default;
