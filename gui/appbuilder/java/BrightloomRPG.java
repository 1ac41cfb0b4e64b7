// The base class of a built application's applet class: a panel that the
// page's applet viewer shows at the page's size.
public class BrightloomRPG extends java.awt.Panel {
  private static final long serialVersionUID = 1L;
}
