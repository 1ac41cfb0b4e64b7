// Dispatched calls of trivial methods (a field read and write, constants,
// an empty method, the receiver itself, a synchronized read), called
// through a variable of the declaring class: on a live receiver in a hot
// loop, on a null receiver, and again once a subclass that overrides them
// has been loaded. main prints what the calls answered.
public class TrivialDispatch {
  static class Cell {
    int value;

    int get() {
      return value;
    }

    void set(int v) {
      value = v;
    }

    void nothing() {}

    int one() {
      return 1;
    }

    Cell self() {
      return this;
    }

    String name() {
      return "cell";
    }

    float half() {
      return 0.5f;
    }

    synchronized int locked() {
      return value;
    }
  }

  // Loaded only after run has been called many times.
  static class Twice extends Cell {
    int get() {
      return 2 * value;
    }

    void set(int v) {
      value = v + 1;
    }

    void nothing() {
      value += 3;
    }

    int one() {
      return 2;
    }

    Cell self() {
      return null;
    }

    String name() {
      return "twice";
    }

    float half() {
      return 1.5f;
    }

    synchronized int locked() {
      return -value;
    }
  }

  static int run(Cell c, int n) {
    int sum = 0;
    for (int i = 0; i < n; i++) {
      c.set(i);
      c.nothing();
      sum += c.get() + c.one() + c.locked() + c.name().length() + (c.self() == c ? 1 : 0) + (int) (c.half() * 2);
    }
    return sum;
  }

  // One call a method, outside any handler's range.
  static int callNothing(Cell c) {
    c.nothing();
    return 0;
  }

  static int callOne(Cell c) {
    return c.one();
  }

  static int callGet(Cell c) {
    return c.get();
  }

  static int callSet(Cell c) {
    c.set(5);
    return 0;
  }

  static int callName(Cell c) {
    return c.name().length();
  }

  static int callSelf(Cell c) {
    return c.self() == null ? 1 : 0;
  }

  static int callHalf(Cell c) {
    return (int) (c.half() * 4);
  }

  static int callLocked(Cell c) {
    return c.locked();
  }

  static final String[] NAMES = {"nothing", "one", "get", "set", "name", "self", "half", "locked"};

  static int call(int which, Cell c) {
    switch (which) {
      case 0: return callNothing(c);
      case 1: return callOne(c);
      case 2: return callGet(c);
      case 3: return callSet(c);
      case 4: return callName(c);
      case 5: return callSelf(c);
      case 6: return callHalf(c);
      default: return callLocked(c);
    }
  }

  static String nullCalls(Cell c) {
    StringBuilder b = new StringBuilder();
    for (int which = 0; which < NAMES.length; which++) {
      try {
        final int answer = call(which, c);
        b.append(NAMES[which]).append('=').append(answer).append(' ');
      } catch (NullPointerException e) {
        b.append(NAMES[which]).append(" NPE ");
      }
    }
    return b.toString();
  }

  public static void main(String[] args) {
    Cell cell = new Cell();
    long total = 0;
    String nulls = "";
    for (int k = 0; k < 3000; k++) {
      total += run(cell, 10);
      nulls = nullCalls(k % 2 == 0 ? null : cell);
    }
    System.out.println("cell " + total + " " + cell.value);
    System.out.println("mixed receivers: " + nulls);
    System.out.println("null receiver: " + nullCalls(null));
    Cell twice = new Twice();
    System.out.println("twice " + run(twice, 10) + " " + twice.value + " then cell " + run(cell, 10));
    System.out.println("twice receiver: " + nullCalls(twice));
  }
}
