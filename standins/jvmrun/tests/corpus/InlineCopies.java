// A small callee expanded at several calls, each copy with its own nested
// calls, beside callees that stay calls because a cast or an array of
// objects names a class in their own constant pool, while the small methods
// they call are expanded at the other calls.
public class InlineCopies {
  static int add(int a, int b) {
    return a + b;
  }

  static int inc(int a) {
    return add(a, 1);
  }

  static int twice(int a) {
    return inc(a) + inc(a * 2) + inc(a - 3);
  }

  static int castInc(Object o, int a) {
    return ((String) o).length() + inc(a);
  }

  static int arrayInc(int n) {
    Object[] cells = new Object[n];
    return cells.length + inc(n) + add(n, n);
  }

  static int useCast(Object o, int a) {
    return castInc(o, a) + inc(a);
  }

  public static void main(String[] args) {
    long sum = 0;
    for (int i = 0; i < 20000; i++) {
      sum += twice(i);
      sum += useCast(i % 2 == 0 ? "ab" : "abcde", i);
      sum += arrayInc(i % 7);
    }
    System.out.println("sum " + sum);
    System.out.println("twice " + twice(5) + " " + twice(-7));
    System.out.println("cast " + useCast("abcd", 3) + " array " + arrayInc(4));
    try {
      useCast(Integer.valueOf(1), 2);
    } catch (ClassCastException e) {
      System.out.println("cast refused: ClassCastException");
    }
  }
}
