// Floating-point values that stay on the operand stack while more is
// computed: expressions nested deeper than the x87 stack has registers,
// calls and branches in the middle of an expression, values near the ends
// of the double and float ranges, and locals read across many statements.
// Every result is printed as its bits, so that no formatting hides a
// difference in the last place.
public class FloatStack {
  static String bits(double d) {
    return Long.toHexString(Double.doubleToRawLongBits(d));
  }

  static String bits(float f) {
    return Integer.toHexString(Float.floatToRawIntBits(f));
  }

  static double half(double x) {
    return x * 0.5;
  }

  static float halfF(float x) {
    return x * 0.5f;
  }

  static double square(double x) {
    return x * x;
  }

  // Eleven operands, each operation waiting for the one to its right.
  static double deep(double a, double b, double c, double d, double e, double f) {
    return a + (b * (c - (d / (e + (f * (a - (b + (c * (d - (e + f))))))))));
  }

  static float deepF(float a, float b, float c, float d, float e, float f) {
    return a + (b * (c - (d / (e + (f * (a - (b + (c * (d - (e + f))))))))));
  }

  // Calls in the middle of a nested expression: the values waiting below
  // them survive the call.
  static double withCalls(double a, double b, double c) {
    return a * (b + half(c) * (a - square(b + half(a * (c - square(a))))));
  }

  static float withCallsF(float a, float b, float c) {
    return a * (b + halfF(c) * (a - halfF(b + halfF(a * (c - b)))));
  }

  // Branches inside expressions: each arm leaves a value above the ones
  // already waiting.
  static double withBranches(double x, double y, double z) {
    return x + (y > 0 ? y * 2.0 : -y) * (z < x ? z - (x > 1.0 ? x : 1.0 / x) : z + (y != y ? 0.0 : y));
  }

  // Nine computed arguments: the values of the first ones wait on the
  // operand stack, more than the x87 stack holds, and across the calls
  // among the later ones.
  static double nine(double a, double b, double c, double d, double e, double f, double g, double h, double i) {
    return a - 2.0 * b + 3.0 * c - 4.0 * d + 5.0 * e - 6.0 * f + 7.0 * g - 8.0 * h + 9.0 * i;
  }

  static double manyArguments(double x, double y) {
    return nine(x * 1.5, y - x, half(x + y), x * y, square(y - 0.25), x / (y == 0.0 ? 1.0 : y), half(half(x)),
        x + y + 1.0, square(x) - square(y));
  }

  static float nineF(float a, float b, float c, float d, float e, float f, float g, float h, float i) {
    return a - 2.0f * b + 3.0f * c - 4.0f * d + 5.0f * e - 6.0f * f + 7.0f * g - 8.0f * h + 9.0f * i;
  }

  static float manyArgumentsF(float x, float y) {
    return nineF(x * 1.5f, y - x, halfF(x + y), x * y, y * y, x / 3.0f, halfF(halfF(x)), x + y + 1.0f, x * x - y);
  }

  // Values produced by one statement and read by the next ones.
  static double chain(double x, int n) {
    double a = x, b = x * 0.25, c = 1.0;
    for (int i = 0; i < n; i++) {
      double t = a * b - c;
      double u = t + a;
      double v = u * t + b;
      a = v / (1.0 + u * u);
      b = t - v * 0.125;
      c = a + b + t + u + v;
    }
    return a + b * c;
  }

  // The same with an int and a long read in the middle of the statements.
  static double mixed(double x, int k, long m) {
    double s = x + k;
    double p = s * m - (double) (m >> 3);
    float f = (float) (p / 3.0);
    long q = (long) (p * 1e-3);
    int r = (int) (s * 7.5);
    return p + f * (q - r) + s / (k == 0 ? 1 : k);
  }

  // Intermediate results beyond the double range: each operation's result
  // is rounded to double, so an overflow or an underflow stays.
  static double ranges(double big, double tiny) {
    double over = big * big / big;
    double under = tiny * tiny / tiny;
    double back = (big * 4.0) * 0.25;
    double small = (tiny * 0.125) * 8.0;
    return over + under + back + small + (big + big) - (big + big);
  }

  static float rangesF(float big, float tiny) {
    float over = big * big / big;
    float under = tiny * tiny / tiny;
    return over + under + (big * 4.0f) * 0.25f + (tiny * 0.125f) * 8.0f;
  }

  public static void main(String[] args) {
    double[] xs = {0.0, -0.0, 1.0, -1.5, 0.1, 3.0e-5, 7.25e8, Double.MIN_VALUE, Double.MAX_VALUE, Double.NaN,
        Double.POSITIVE_INFINITY};
    for (int i = 0; i < xs.length; i++) {
      double x = xs[i], y = xs[(i + 3) % xs.length], z = xs[(i + 7) % xs.length];
      float fx = (float) x, fy = (float) y, fz = (float) z;
      System.out.println(i + " deep " + bits(deep(x, y, z, 2.5, -x, 0.75)) + " " + bits(deepF(fx, fy, fz, 2.5f, -fx, 0.75f))
          + " calls " + bits(withCalls(x, y, z)) + " " + bits(withCallsF(fx, fy, fz))
          + " branches " + bits(withBranches(x, y, z)) + " " + bits(withBranches(z, x, y)));
      System.out.println(i + " chain " + bits(chain(x, 5)) + " mixed " + bits(mixed(x, i - 5, 1L << (3 * i)))
          + " " + bits(mixed(y, 0, -7L)) + " arguments " + bits(manyArguments(x, y)) + " "
          + bits(manyArgumentsF(fx, fy)));
    }
    double[][] ends = {{Double.MAX_VALUE, Double.MIN_VALUE}, {1e300, 1e-300}, {1e154, 4.9e-162}, {3.0, 0.5}};
    for (double[] e : ends)
      System.out.println("ranges " + bits(ranges(e[0], e[1])) + " " + bits(ranges(-e[0], e[1]))
          + " " + bits(rangesF((float) e[0], (float) e[1])) + " " + bits(rangesF(3.0e38f, 1.4e-45f)));
    // Nine constant arguments wait on the operand stack together.
    System.out.println("constants " + bits(nine(1.5, -2.25, 3e-300, 1e300, 0.1, 7.0, -0.0, 8.5, 4.9e-324)) + " "
        + bits(nineF(1.5f, -2.25f, 3e-30f, 1e30f, 0.1f, 7.0f, -0.0f, 8.5f, 1.4e-45f)));
    double sum = 0.0;
    for (int k = 1; k <= 2000; k++)
      sum += deep(k * 0.001, 1.0 / k, k, 2.0, -0.5, 0.125) + withCalls(0.5, k * 1e-3, 1.5) + chain(1.0 / k, 3);
    System.out.println("sum " + bits(sum) + " " + sum);
  }
}
