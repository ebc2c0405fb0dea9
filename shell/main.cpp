/*
 * Creates the application and its forms, shows the main window and runs the event loop.
 */
#include "shell/Velmora.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Velmora velmora;
    velmora.showMainWindow();
    return app.exec();
}
