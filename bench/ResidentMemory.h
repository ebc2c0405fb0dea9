#pragma once

#include <QtGlobal>

// Resident memory of this process in bytes; 0 where /proc cannot tell.
qint64 residentBytes();
