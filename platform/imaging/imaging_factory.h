// The Imaging API's factory object, created through CoCreateInstance with
// CLSID_ImagingFactory. It holds no state of its own: each call makes a new image,
// bitmap or decoder (objects.h), so threads may share one factory.
#pragma once

#include "platform/imaging/imaging_types.h"

namespace platform::imaging {

// The class creator of CLSID_ImagingFactory: a new factory queried for `iid`
// (IID_IImagingFactory or IID_IUnknown), E_NOINTERFACE otherwise.
HRESULT CreateImagingFactory(REFIID iid, void** object);

// Factory objects alive in this process (tests check that references are given back).
int LiveImagingFactories();

}  // namespace platform::imaging
