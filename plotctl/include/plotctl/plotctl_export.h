/*
 * Exports the public API while building the library and imports it everywhere else.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(PLOTCTL_LIBRARY)
#define PLOTCTL_EXPORT Q_DECL_EXPORT
#else
#define PLOTCTL_EXPORT Q_DECL_IMPORT
#endif
