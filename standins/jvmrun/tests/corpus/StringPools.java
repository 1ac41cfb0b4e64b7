// String constants of small methods of other classes, called (and so
// inlined) from a method whose own class holds other entries at the same
// constant-pool indexes; each constant is first met in compiled code.
public class StringPools {
  static final class Names {
    static String first() { return "north"; }
    static String second() { return "south"; }
    static String pick(int i) { return i % 2 == 0 ? "east" : "west"; }
  }

  static final class Labels {
    static String tag(int i) { return "label-" + i; }
    static String plain() { return "plain"; }
  }

  static String mine() { return "outer"; }

  static String walk(int rounds) {
    StringBuilder sb = new StringBuilder();
    for (int i = 0; i < rounds; i++) {
      sb.append(Names.first()).append(' ');
      sb.append(Labels.plain()).append(' ');
      sb.append(Names.pick(i)).append(' ');
      sb.append(mine()).append(' ');
      sb.append(Names.second()).append(' ');
      sb.append(Labels.tag(i)).append('\n');
    }
    return sb.toString();
  }

  public static void main(String[] args) {
    System.out.print(walk(3));
    String a = Names.first();
    String b = Names.first();
    System.out.println(a == b);
    System.out.println(Labels.plain() == "plain");
    System.out.println(Names.pick(1).length() + Names.second().length());
  }
}
