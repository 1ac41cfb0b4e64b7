// Statically bound calls of trivial methods (static, private and super
// calls): empty ones, constants, static and instance field reads and
// writes, each also synchronized, and a static getter of a class first
// initialised by the call, in a hot loop. main prints what they answered.
public class TrivialStatics {
  static class Base {
    int side = 2;

    int side() {
      return side;
    }
  }

  static class Square extends Base {
    @Override
    int side() {
      return 5;
    }

    int both() {
      return super.side() + side();
    }
  }

  static class Late {
    static int value = Integer.parseInt("41");

    static int value() {
      return value;
    }
  }

  static int counter;
  private int v = 3;

  static void nothing() {}

  static synchronized void lockedNothing() {}

  static int seven() {
    return 7;
  }

  static int get() {
    return counter;
  }

  static void put(int x) {
    counter = x;
  }

  static synchronized int lockedGet() {
    return counter;
  }

  static synchronized void lockedPut(int x) {
    counter = x;
  }

  private int field() {
    return v;
  }

  private synchronized int lockedField() {
    return v;
  }

  private synchronized void setField(int x) {
    v = x;
  }

  private synchronized TrivialStatics self() {
    return this;
  }

  public static void main(String[] args) {
    TrivialStatics t = new TrivialStatics();
    Square q = new Square();
    long s = 0;
    for (int i = 0; i < 30000; i++) {
      nothing();
      lockedNothing();
      put(i);
      s += seven() + get() + lockedGet() + t.field() + t.lockedField() + t.self().field() + q.both();
      lockedPut(get() + 1);
      t.setField(i & 7);
      if (i == 20000) s += Late.value();
    }
    System.out.println(s + " " + counter + " " + t.v + " " + Late.value());
  }
}
