// Double products and quotients whose exact results fall among the
// subnormal doubles, at the underflow to zero and at the overflow to
// infinity: each must be rounded once, to the nearest double. The bits are
// printed, or hashed where there are many, and the results are compared
// with values computed again and kept in memory.
public class TinyProducts {
  static double pow2(int k) {
    return Double.longBitsToDouble((long) (k + 1023) << 52);
  }

  static long hash;

  static void mix(double v) {
    hash = hash * 1000003 + Double.doubleToRawLongBits(v);
  }

  static double field = 1.0;
  static double[] cells = new double[2];

  static double mul(double a, double b) {
    return a * b;
  }

  static double div(double a, double b) {
    return a / b;
  }

  static double square(double a) {
    return a * a;
  }

  static strictfp double strictMul(double a, double b) {
    return a * b;
  }

  static strictfp double strictDiv(double a, double b) {
    return a / b;
  }

  // The product and quotient compared before they are stored.
  static int compares(double a, double b, double p, double q) {
    int n = 0;
    if (a * b == p) n += 1;
    if (a * b < p) n += 2;
    if (a / b == q) n += 4;
    if (a / b > q) n += 8;
    return n;
  }

  // A factor read from a field and from an array element, a divisor and a
  // dividend read from memory, and a square.
  static double fromMemory(double a) {
    double s = a * field;
    mix(s);
    s = cells[0] / a;
    mix(s);
    s = a / cells[1];
    mix(s);
    return a * a;
  }

  // Products that overflow in the middle of an expression.
  static double chained(double a, double b, double c) {
    return a * b / c;
  }

  // Products and quotients nested deep enough to fill the x87 registers.
  static double deep(double a, double b, double c, double d, double e, double f, double g, double h, double i) {
    return a / (b * (c / (d * (e / (f * (g / (h * i * a) * b) / c) * d) / e) * f) / g) * h;
  }

  static void line(String what, double v) {
    System.out.println(what + " " + Long.toHexString(Double.doubleToRawLongBits(v)));
  }

  public static void main(String[] args) {
    java.util.Random r = new java.util.Random(7);
    int[] counts = new int[16];
    int printed = 0;
    for (int i = 0; i < 3000; i++) {
      double a = (1 + r.nextDouble()) * pow2(-500 - r.nextInt(40));
      double b = (1 + r.nextDouble()) * pow2(-520 - r.nextInt(30));
      double p = mul(a, b);
      double d = (1 + r.nextDouble()) * pow2(20 + r.nextInt(40));
      double q = div(a * pow2(-450), d);
      mix(p);
      mix(q);
      mix(a * b);
      mix(strictMul(a, b));
      mix(strictDiv(a * pow2(-450), d));
      counts[compares(a, b, p, strictMul(a, b))]++;
      counts[compares(a * pow2(-450), d, strictMul(a, b), q)]++;
      cells[0] = a * pow2(-400);
      cells[1] = d;
      mix(fromMemory(a * pow2(-40)));
      mix(square(a * pow2(-20)));
      mix(square(b));
      if (printed < 6 && p != 0 && Math.abs(p) < Double.MIN_NORMAL && (i % 7) == 0) {
        line("product", p);
        line("quotient", q);
        printed++;
      }
    }
    System.out.println("subnormal " + Long.toHexString(hash));
    System.out.println("compares " + java.util.Arrays.toString(counts));

    // The edges: the smallest subnormal and half of it, the largest
    // subnormal, the overflow threshold and just below it.
    double[][] pairs = {
      {Double.MIN_VALUE, 0.5}, {Double.MIN_VALUE, 0.5000000000000001}, {Double.MIN_VALUE, 1.5},
      {Double.MIN_VALUE, 2.5}, {Double.MIN_NORMAL, 0.9999999999999999}, {Double.MIN_NORMAL, 1 - pow2(-53)},
      {Double.MIN_NORMAL, 0.5 + pow2(-53)}, {pow2(-537), pow2(-537)}, {pow2(-537) * 1.5, pow2(-538)},
      {Double.MAX_VALUE, 1 + pow2(-52)}, {Double.MAX_VALUE, 1 + pow2(-53)}, {Double.MAX_VALUE, 0.5},
      {pow2(512), pow2(512)}, {pow2(511) * 1.9999999999999998, pow2(512)}, {-Double.MAX_VALUE, 2}
    };
    for (double[] e : pairs) {
      line("mul", mul(e[0], e[1]));
      line("div", div(e[0], 1 / e[1]));
      line("strict", strictMul(e[0], e[1]));
      line("chained", chained(e[0], e[1], 2));
      line("square", square(e[0] * e[1]));
    }
    hash = 0;
    for (int i = 0; i < 500; i++) {
      double a = (1 + r.nextDouble()) * pow2(500 + r.nextInt(24));
      double b = (1 + r.nextDouble()) * pow2(500 + r.nextInt(24));
      mix(a * b);
      mix(div(a, 1 / b));
      mix(chained(a, b, 4));
      mix(a * b * pow2(-600));
    }
    System.out.println("overflow " + Long.toHexString(hash));
    hash = 0;
    double[] v = new double[9];
    for (int i = 0; i < 500; i++) {
      for (int j = 0; j < 9; j++) v[j] = (1 + r.nextDouble()) * pow2(r.nextInt(300) - 150);
      v[i % 9] *= pow2(-900);
      mix(deep(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]));
    }
    System.out.println("deep " + Long.toHexString(hash));
  }
}
