#include "canvas/kxactioncanvaswidget.h"

#include "device/kxdevicedisplaywidget.h"

// Operations whose concern has not landed yet do nothing here. Each concern removes its own
// block when it brings its source file; the file goes once every block is gone.

//
//
//
//
//
//
