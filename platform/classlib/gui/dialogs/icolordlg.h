// The standard colour dialog: the user sets a colour by its red, green and
// blue parts, takes one of the sixteen custom colours, or keeps the one
// set as a custom colour. Like the file dialog, the constructor shows the
// dialog modally; pressedOK(), color() and customColors() tell the outcome.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "platform/classlib/gui/frames/iframe.h"
#include "platform/classlib/gui/ground/igraphics.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class PLAT_EXPORT IColorDialog : public IFrameWindow {
public:
  // Each 0x00RRGGBB.
  using CustomColors = std::array<unsigned long, 16>;

  class Settings {
  public:
    Settings& setColor(const IColor& color);
    // The title; empty gives "Colour".
    Settings& setTitle(const IString& title);
    Settings& setCustomColors(const CustomColors& colors);
    // Where the dialog's top left corner goes, from the size of the frame
    // as built; without it the window system places the dialog.
    using Placement = std::function<IPoint(const ISize& frameSize)>;
    Settings& setPlacement(Placement placement);
    IColor color() const { return color_; }
    IString title() const { return title_; }
    const CustomColors& customColors() const { return custom_; }
    const Placement& placement() const { return placement_; }

  private:
    IColor color_{0, 0, 0};
    IString title_;
    CustomColors custom_{};
    Placement placement_;
  };

  static IString defaultTitle() { return IString("Colour"); }

  // Ids of the controls, for callers that answer the dialog themselves.
  static constexpr unsigned long kRed = 101;
  static constexpr unsigned long kGreen = 102;
  static constexpr unsigned long kBlue = 103;
  static constexpr unsigned long kSample = 104;
  static constexpr unsigned long kCustomList = 105;  // "R, G, B" per custom colour
  static constexpr unsigned long kAddCustom = 106;   // the colour set into the selected custom entry
  static constexpr unsigned long kOK = 1;
  static constexpr unsigned long kCancel = 2;

  IColorDialog(IWindow* owner, const Settings& settings);
  ~IColorDialog() override;

  bool pressedOK() const { return ok_; }
  // The colour chosen; the starting colour after Cancel.
  IColor color() const { return color_; }
  // The custom colours as the user left them (also after Cancel).
  const CustomColors& customColors() const { return custom_; }
  // The frame's place and size when it closed, in desktop pixels.
  IRectangle closedRect() const { return closedRect_; }

  static IString customColorText(unsigned long rgb);

private:
  struct Parts;
  IColor typed() const;
  void showSample();
  void finish(bool ok);
  bool ok_ = false;
  IColor color_{0, 0, 0};
  CustomColors custom_;
  IRectangle closedRect_;
  std::unique_ptr<Parts> parts_;
};
