/*
 * Chooses export or import of the store library's symbols through PORTLIST_SPEICHER_LIBRARY.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(PORTLIST_SPEICHER_LIBRARY)
#define PORTLIST_SPEICHER_EXPORT Q_DECL_EXPORT
#else
#define PORTLIST_SPEICHER_EXPORT Q_DECL_IMPORT
#endif
