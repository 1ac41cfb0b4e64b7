// Pictures and media: picture files, the image and graphic button controls, the media panel, audio and its
// device, the canvas and the design-time container. What the part control
// library's other files may use.
#pragma once

#include "gui/controlkit/media/picturefile.h"
#include "gui/controlkit/media/aimage.h"
#include "gui/controlkit/media/agraphicbutton.h"
#include "gui/controlkit/media/amediapanel.h"
#include "gui/controlkit/media/aaudio.h"
#include "gui/controlkit/media/mediadevice.h"
#include "gui/controlkit/media/acanvas.h"
#include "gui/controlkit/media/designcontainer.h"
