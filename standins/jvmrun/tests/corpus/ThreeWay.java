// The float and double compares as values: javac gives every compare the
// branch that reads it, so the build turns the call in each compare
// method's body into fcmpl, fcmpg, dcmpl or dcmpg (patchcompares.py), and
// -1, 0 or 1 is a value of its own, here summed and printed.
public class ThreeWay {
  static int pickD(double a, double b) {
    return 7;
  }

  static int pickF(float a, float b) {
    return 7;
  }

  // dcmpl of the two arguments.
  static int dcmpl(double a, double b) {
    return pickD(a, b);
  }

  // dcmpg of the two arguments (the int makes the pattern its own).
  static int dcmpg(int unused, double a, double b) {
    return pickD(a, b);
  }

  static int fcmpl(float a, float b) {
    return pickF(a, b);
  }

  static int fcmpg(int unused, float a, float b) {
    return pickF(a, b);
  }

  // dcmpg of two computed values, fcmpl likewise.
  static int dcmpgComputed(double a, double b) {
    return pickD(a * 2.0, b - a);
  }

  static int fcmplComputed(float a, float b) {
    return pickF(a * 2.0f, b - a);
  }

  public static void main(String[] args) {
    double[] values = {0.0, -0.0, 1.0, -1.5, 2.0, Double.NaN, Double.POSITIVE_INFINITY, Double.NEGATIVE_INFINITY,
        Double.MIN_VALUE, Double.MAX_VALUE};
    long total = 0;
    for (double a : values) {
      StringBuilder line = new StringBuilder();
      for (double b : values) {
        float fa = (float) a, fb = (float) b;
        int l = dcmpl(a, b), g = dcmpg(0, a, b), fl = fcmpl(fa, fb), fg = fcmpg(0, fa, fb);
        int c = dcmpgComputed(a, b), fc = fcmplComputed(fa, fb);
        line.append(' ').append(l).append(',').append(g).append(',').append(fl).append(',').append(fg)
            .append(',').append(c).append(',').append(fc);
        total = total * 3 + l + 2 * g + 4 * fl + 8 * fg + 16 * c + 32 * fc;
      }
      System.out.println(a + ":" + line);
    }
    System.out.println("total " + total);
  }
}
