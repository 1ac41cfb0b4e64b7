// Methods whose int, float, long and double arguments are read side by side
// in loops: each argument keeps its own value across the loop.
public class ArgClasses {
  static int mix(int a, float b) { return a * 1000 + (int) (b * 10); }

  static long wide(long a, double b, int c, float d) { return a * 100000 + (long) (b * 100) + c * 10 + (long) d; }

  // The loop starts at the method's first instruction.
  static float walk(int n, float step) {
    float s = 0;
    do {
      s += step * n;
      n -= 1;
    } while (n > 0);
    return s;
  }

  static double pairs(int k, double scale, long base, float bias) {
    double t = 0;
    for (int i = 0; i < k; ++i) t += scale * i + base + bias;
    return t;
  }

  public static void main(String[] args) {
    long total = 0;
    float f = 0.5f;
    for (int i = 0; i < 2000; ++i) {
      total += mix(i, f);
      f += 0.25f;
    }
    System.out.println("mix " + total);
    long w = 0;
    double d = 1.5;
    for (int i = 0; i < 2000; ++i) {
      w += wide(i, d, i & 7, (float) (i % 5));
      d += 0.5;
    }
    System.out.println("wide " + w);
    float s = 0;
    for (int i = 1; i < 300; ++i) s += walk(i % 17 + 1, 0.5f + i);
    System.out.println("walk " + s);
    double p = 0;
    for (int i = 1; i < 300; ++i) p += pairs(i % 23, 0.25 * i, 3L * i, 1.5f);
    System.out.println("pairs " + p);
  }
}
