// Float and double products computed in strictfp helpers and in plain code
// side by side in one loop, null tests of objects the method made or was
// given, and a super call that changes the field its loop reads.
public class StrictMix {
  static class Base {
    int count;

    void bump() {
      count += 3;
    }
  }

  static class Counter extends Base {
    @Override
    void bump() {
      count += 100;
    }

    // Every round reads the field that the super call has just changed.
    int rounds(int n) {
      int s = 0;
      for (int i = 0; i < n; i++) {
        s += count;
        super.bump();
      }
      return s;
    }
  }

  static strictfp float strictProduct(float a, float b) {
    return a * b;
  }

  static strictfp double strictProduct(double a, double b) {
    return a * b;
  }

  static float floats(float a, float b, int n) {
    float s = 0;
    for (int i = 0; i < n; i++) {
      s += a * b;
      s += strictProduct(a, b);
      a += 0.25f;
    }
    return s;
  }

  static double doubles(double a, double b, int n) {
    double s = 0;
    for (int i = 0; i < n; i++) {
      s += a * b - strictProduct(a, b) + a * b * 0.5;
      b += 1.0 / 3.0;
    }
    return s;
  }

  static int nullTests(Object given, int n) {
    int seen = 0;
    for (int i = 0; i < n; i++) {
      Object made = i % 3 == 0 ? null : new Object();
      if (made != null) seen++;
      if (given == null) seen += 1000;
      else seen += 2;
      Object other = made;
      if (other == null) seen += 7;
    }
    return seen;
  }

  public static void main(String[] args) {
    int n = args.length > 0 ? Integer.parseInt(args[0]) : 2000;
    System.out.println("floats " + floats(1.1f, 3.3f, n));
    System.out.println("doubles " + doubles(0.1, 1e300, n));
    System.out.println("tiny " + doubles(1e-300, 1e-10, n));
    System.out.println("nulls " + nullTests(null, n) + " " + nullTests("x", n));
    Counter c = new Counter();
    System.out.println("rounds " + c.rounds(n) + " " + c.count);
  }
}
