// The picture parts of a generated application: the graphic push button,
// which shows a picture from a file and fires PRESS, and the image, which
// shows a picture with magnification and a border. Both offer their file
// name to linked parts and load the file name a link brings.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/controlkit/media/agraphicbutton.h"
#include "gui/controlkit/media/aimage.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/dynamic/handlers.h"
#include "runtime/partrun/live/liveparts.h"

namespace partrun {

class PLAT_TEST_EXPORT GraphicPushButtonDControl : public DControlBase {
public:
  GraphicPushButtonDControl(const PartSetting& setting, const IRectangle& rect);
  ~GraphicPushButtonDControl() override;
  IWindow* window() override { return button_.get(); }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  VUV_ATTR_TYPE queryLinkAttributeType(const char* name) override;
  std::int32_t queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void linkReceived(controlkit::DEvent* event) override;
  void attachOptionalHandlers() override;

  // 1 when the picture shows; linked parts hear of it.
  int loadPicture(const IString& fileName);
  void setValidate(std::uint32_t flag) { validate_ = flag; }
  void setHelpEnabled(std::uint32_t flag);
  controlkit::AGraphicPushButton& button() { return *button_; }

private:
  class Presses;
  std::unique_ptr<controlkit::AGraphicPushButton> button_;
  std::unique_ptr<Presses> presses_;
  std::unique_ptr<PartEventHandler> moves_;
  std::uint32_t validate_ = 0;
  // SIZETOPIC as last set: the button was sized to its picture then.
  std::uint32_t sizeToPicture_ = 0;
};

class PLAT_TEST_EXPORT ImageDControl : public DControlBase {
public:
  // `style`: the image window's style word (a window made without the
  // visibility bit starts hidden).
  ImageDControl(const PartSetting& setting, const IRectangle& rect, int magnificationExtension, int border,
                int scrollBars, int scaleToFit, std::uint32_t style = ICanvas::defaultStyle());
  ~ImageDControl() override;
  IWindow* window() override { return image_.get(); }
  controlkit::AImage& image() { return *image_; }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  VUV_ATTR_TYPE queryLinkAttributeType(const char* name) override;
  std::int32_t queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void addLinkTarget(DControl* target) override;
  void linkReceived(controlkit::DEvent* event) override;
  void attachOptionalHandlers() override;

  // 1 when the picture shows; linked parts hear of it, and the clicks on
  // the inner windows that show it count as clicks on the part.
  int loadPicture(const IString& fileName);

private:
  void attachInnerHandlers();
  void detachInnerHandlers();

  std::unique_ptr<controlkit::AImage> image_;
  std::unique_ptr<PartEventHandler> moves_, clicks_;
  bool clicksOn_ = false;
  IString fileName_;  // the picture shown; a failed load leaves it
  IWindow* innerBitmap_ = nullptr;
  IWindow* innerIcon_ = nullptr;
};

TControl* graphicPushButtonDescriptor();
TControl* imageDescriptor();

}  // namespace partrun
