#include "shell/Velmora.h"

#include "documents/VisHTML.h"
#include "platform/Fonts.h"
#include "register/Albo.h"
#include "register/Dettagli.h"
#include "shell/Foto.h"
#include "shell/Master.h"
#include "shell/Principale.h"

#include <QGuiApplication>

namespace {

// Creates one form and points its global at it before the next form is made.
template<typename Form>
std::unique_ptr<Form> create(Form *&global)
{
    auto form = std::make_unique<Form>();
    global = form.get();
    return form;
}

} // namespace

Velmora::Velmora()
{
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Velmora"));
    Platform::installFontSubstitutions();
    m_master = create(FormMaster);
    m_principale = create(FormPrincipale);
    m_albo = create(FormAlbo);
    m_dettagli = create(FormDettagli);
    m_html = create(FormHTML);
    m_foto = create(FormFoto);
}

Velmora::~Velmora()
{
    m_foto.reset();
    FormFoto = nullptr;
    m_html.reset();
    FormHTML = nullptr;
    m_dettagli.reset();
    FormDettagli = nullptr;
    m_albo.reset();
    FormAlbo = nullptr;
    m_principale.reset();
    FormPrincipale = nullptr;
    m_master.reset();
    FormMaster = nullptr;
}

void Velmora::showMainWindow()
{
    m_master->showMaximized();
}
