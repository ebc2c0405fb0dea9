#pragma once

#include "platform/Form.h"

namespace Platform {
class Image;
}

// The photo store: never shown, it only holds the slideshow's pictures.
class TFormFoto final : public Platform::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormFoto)

public:
    explicit TFormFoto(QWidget *parent = nullptr);
    ~TFormFoto() override;

    Platform::Image *Image1 = nullptr;
    Platform::Image *Image2 = nullptr;
    Platform::Image *Image3 = nullptr;
    Platform::Image *Image4 = nullptr;
};

extern TFormFoto *FormFoto;
