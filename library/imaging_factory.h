// The program's one imaging factory, created on first use and kept for the
// program's life.
#pragma once

#include "platform/imaging/imaging_types.h"

struct ImagingFactoryHolder {
  IImagingFactory* factory;  // null when the factory could not be created
};

// The holder, created on the first call (with COM started on the calling thread); never released.
ImagingFactoryHolder* GetImagingFactoryHolder();
// The factory in the holder, or null.
IImagingFactory* GetImagingFactory();
