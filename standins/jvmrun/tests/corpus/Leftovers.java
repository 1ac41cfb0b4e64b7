// Returns made while floating-point values are still on the operand stack:
// patchleftovers.py turns the outer calls of intLeft, longLeft and voidLeft
// into nops, so that each returns with half(d) (and voidLeft a second
// double) left unused beneath or as its stack top, after a branch that the
// values cross. The caller then computes with doubles of its own.
public class Leftovers {
  static int keep(double d, int i) {
    return i;
  }

  static long keepLong(double d, long l) {
    return l;
  }

  static void drop(double d, double e) {
  }

  static double half(double d) {
    return d * 0.5;
  }

  static int intLeft(double d, int i) {
    return keep(half(d), i > 0 ? i : -i);
  }

  static long longLeft(double d, long l) {
    return keepLong(half(d), l > 0 ? l : -l);
  }

  static void voidLeft(double d) {
    drop(half(d), d > 0 ? 1.0 : 2.0);
  }

  public static void main(String[] args) {
    double x = 1.0;
    long total = 0;
    for (int i = 0; i < 20; i++) {
      total += intLeft(i, i * 3);
      total += longLeft(i, 1000000007L * i);
      voidLeft(i);
      x = x * 1.25 + i / 4.0;
    }
    System.out.println(total);
    System.out.println(Long.toHexString(Double.doubleToRawLongBits(x)));
    System.out.println(Math.sqrt(x) + " " + (x / 3.0));
  }
}
