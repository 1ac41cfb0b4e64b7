// The texts of doubles and floats: the ends of both ranges and the values
// around the switches between the plain and the exponent form, values on and
// next to short decimals, powers of two and their neighbours, and a sweep of
// bit patterns from a fixed generator, through println, string concatenation
// and a builder.
public class RealText {
  static long seed = 0x2545F4914F6CDD1DL;

  static long next() {
    seed = seed * 6364136223846793005L + 1442695040888963407L;
    return seed ^ (seed >>> 29);
  }

  static void show(double d) {
    System.out.println(d + " " + -d + " " + (float) d);
  }

  public static void main(String[] args) {
    double[] doubles = {Double.MIN_VALUE, 2 * Double.MIN_VALUE, 3 * Double.MIN_VALUE, Double.MIN_NORMAL,
        2.225073858507201E-308, Double.MAX_VALUE, 1e-3, 9.999999999999998E-4, 1e-4, 1e7, 9999999.999999998, 9999999.0,
        0.1 + 0.2, 1.0E23, 2.0E23, 2.0E-3, 100.0, 0.5, 4.35, 1e22, 1e-5, 123456789012.0, 9.223372036854776E18,
        1.0 / 3, 0.0, -0.0, Double.NaN,
        Double.POSITIVE_INFINITY, Double.NEGATIVE_INFINITY};
    for (double d : doubles) show(d);
    float[] floats = {Float.MIN_VALUE, 1.0E-45f, 2 * Float.MIN_VALUE, 3 * Float.MIN_VALUE, Float.MIN_NORMAL,
        3.4028235E38f, 1.0E10f, 0.001f, 1e-4f, 16777216f, 16777217f, 33554436f, 1e7f, 9999999f, 0.1f + 0.2f,
        9.671406556917033E24f, 4.8864216E25f, 2.0E-3f, -0.0f, Float.NaN, Float.NEGATIVE_INFINITY};
    StringBuilder sb = new StringBuilder();
    for (float f : floats) sb.append(f).append(' ').append(-f).append('\n');
    System.out.print(sb);
    // Powers of two and their neighbours, below the normal range too.
    for (int e = -1074; e < 1024; e += 7) {
      long bits = e < -1022 ? 1L << (e + 1074) : (long) (e + 1023) << 52;
      System.out.println(Double.longBitsToDouble(bits) + " " + Double.longBitsToDouble(bits + 1) + " "
          + Double.longBitsToDouble(bits - 1) + " " + 3 * Double.longBitsToDouble(bits));
    }
    for (int e = -149; e < 128; e += 3) {
      int bits = e < -126 ? 1 << (e + 149) : (e + 127) << 23;
      System.out.println(Float.intBitsToFloat(bits) + " " + Float.intBitsToFloat(bits + 1) + " "
          + Float.intBitsToFloat(bits - 1) + " " + 3 * Float.intBitsToFloat(bits));
    }
    // Short decimals and their neighbours.
    double[] decimals = {1e-300, 7e-310, 2.5e-320, 1e-100, 3e-50, 1.5e-10, 0.3, 0.7, 1.1, 2.675, 1e15, 1e16,
        1e17, 5e22, 3e23, 8.41e21, 1e100, 4.5e200, 1e308};
    for (double d : decimals) {
      long bits = Double.doubleToRawLongBits(d);
      System.out.println(d + " " + Double.longBitsToDouble(bits + 1) + " " + Double.longBitsToDouble(bits - 1));
    }
    float[] fdecimals = {1e-40f, 3e-30f, 0.3f, 0.7f, 1.1f, 2.675f, 1e15f, 5e22f, 3e23f, 1e30f, 3e38f};
    for (float f : fdecimals) {
      int bits = Float.floatToRawIntBits(f);
      System.out.println(f + " " + Float.intBitsToFloat(bits + 1) + " " + Float.intBitsToFloat(bits - 1));
    }
    for (int i = 0; i < 3000; i++) {
      long bits = next();
      int fbits = (int) next();
      // Every other value keeps only a few leading bits of its fraction.
      if ((i & 1) != 0) {
        bits &= -1L << (int) ((bits >>> 11) % 53);
        fbits &= -1 << ((fbits >>> 9) % 24);
      }
      System.out.println(Double.longBitsToDouble(bits) + " " + Float.intBitsToFloat(fbits));
    }
  }
}
