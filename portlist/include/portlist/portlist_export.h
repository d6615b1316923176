/*
 * Chooses export or import of the control library's symbols through PORTLIST_LIBRARY.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(PORTLIST_LIBRARY)
#define PORTLIST_EXPORT Q_DECL_EXPORT
#else
#define PORTLIST_EXPORT Q_DECL_IMPORT
#endif
