#pragma once

#include <memory>

class TFormMaster;
class TFormPrincipale;
class TFormAlbo;
class TFormDettagli;
class TFormHTML;
class TFormFoto;

// Start-up: creates the six forms in their order, each fully before the next, and
// points the global form instances at them; destroys them in the reverse order
// when it goes, so no pane outlives the window that hosts it.
class Velmora final
{
public:
    Velmora();
    ~Velmora();
    Velmora(const Velmora &) = delete;
    Velmora &operator=(const Velmora &) = delete;

    // Shows the main window over the whole primary screen.
    void showMainWindow();

private:
    std::unique_ptr<TFormMaster> m_master;
    std::unique_ptr<TFormPrincipale> m_principale;
    std::unique_ptr<TFormAlbo> m_albo;
    std::unique_ptr<TFormDettagli> m_dettagli;
    std::unique_ptr<TFormHTML> m_html;
    std::unique_ptr<TFormFoto> m_foto;
};
