#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The texts the edition brings besides its register and pages, compiled in as
// resources of type EDITION in UTF-8: the home pane's heading and caption, and the
// local document list.
namespace Edition {

// The text of the EDITION resource name ("HEADING", "CAPTION"), empty when there is none.
QString text(QStringView name);

// The local document list: the lines of the DOCUMENTS resource, each name=size,
// in their order.
QStringList localDocumentList();

} // namespace Edition
