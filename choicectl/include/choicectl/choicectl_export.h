#pragma once

#include <QtCore/qglobal.h>

#if defined(CHOICECTL_LIBRARY)
#define CHOICECTL_EXPORT Q_DECL_EXPORT
#else
#define CHOICECTL_EXPORT Q_DECL_IMPORT
#endif
