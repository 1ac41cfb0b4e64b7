// Stack walks from class initialisers that compiled code reaches through
// its first static field access or its first static call: the frames of
// this class seen from inside the initialiser, and the trace of an error
// an initialiser raised.
public class InitWalks {
  static String callers(Throwable t) {
    StringBuilder b = new StringBuilder();
    for (StackTraceElement e : t.getStackTrace())
      if (e.getClassName().equals("InitWalks")) b.append(e.getMethodName()).append(' ');
    return b.toString().trim();
  }

  static class Counted {
    static int base;
    static { System.out.println("Counted from: " + callers(new Throwable())); base = 7; }
  }

  static class Stored {
    static long total;
    static { System.out.println("Stored from: " + callers(new Throwable())); }
  }

  static class Failing {
    static int value = 1;
    static { if (value == 1) throw new IllegalStateException("no value"); }
  }

  static class Greeter {
    static { System.out.println("Greeter from: " + callers(new Throwable())); }
    static String hello(int n) { return "hello " + n; }
  }

  // A handler keeps each of these out of its caller (an inlined method has
  // no frame of its own).
  static int readCounted(int x) {
    try { return Counted.base + x; } catch (ArithmeticException e) { return -1; }
  }
  static void store(long v) {
    try { Stored.total = v * 3; } catch (ArithmeticException e) { Stored.total = -1; }
  }
  static int readFailing() {
    try { return Failing.value; } catch (ArithmeticException e) { return -1; }
  }
  static String greet(int a, int b) {
    try { return Greeter.hello(a * b); } catch (ArithmeticException e) { return ""; }
  }

  public static void main(String[] args) {
    System.out.println(readCounted(3));
    store(14);
    System.out.println(Stored.total);
    for (int i = 0; i < 2; i++) {
      try {
        System.out.println(readFailing());
      } catch (Throwable e) {
        // The second failure's cause differs between runtimes.
        Throwable cause = i == 0 ? e.getCause() : null;
        System.out.println(e.getClass().getName() + ": " + cause + " at " + callers(e));
      }
    }
    System.out.println(greet(6, 7));
  }
}
