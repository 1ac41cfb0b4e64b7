// Exceptions as programs use them: their own classes, causes, finally,
// the machine's own errors caught and described, a stack trace, a thread
// ended by one, and at the end one that nobody catches.
public class Exceptions {
    static class InsufficientFunds extends Exception {
        final int missing;
        InsufficientFunds(String message, int missing) { super(message); this.missing = missing; }
    }

    static class Account {
        private final String owner;
        private int balance;
        int audits;
        Account(String owner, int balance) { this.owner = owner; this.balance = balance; }
        void withdraw(int amount) throws InsufficientFunds {
            if (amount <= 0) throw new IllegalArgumentException("amount must be positive: " + amount);
            if (amount > balance) throw new InsufficientFunds(owner + " lacks " + (amount - balance), amount - balance);
            balance -= amount;
        }
    }

    static int depth(int n) {
        try {
            if (n == 0) throw new IllegalStateException("bottom reached");
            return depth(n - 1) + 1;
        } finally {
            if (n == 2) System.out.println("finally at depth 2");
        }
    }

    static int parse(String s) {
        try {
            return Integer.parseInt(s);
        } catch (NumberFormatException e) {
            System.out.println("bad number: " + e.getMessage());
            return -1;
        }
    }

    static void wrap() {
        try {
            int[] data = new int[3];
            data[3] = 1;
        } catch (ArrayIndexOutOfBoundsException e) {
            throw new RuntimeException("wrapped", e);
        }
    }

    // A read whose value nobody uses still checks its object: a null one
    // raises NullPointerException where the read stands.
    static void audit(Account a) { int unused = a.audits; }

    enum Level { LOW, HIGH }

    // What the number readers and the formatter refuse, with their messages.
    static void refusals() {
        String[] doubles = { "abc", "", "1e", "  2.5  ", "-Infinity", "0x10", "7d" };
        for (String s : doubles) {
            try {
                System.out.println("double " + Double.parseDouble(s));
            } catch (NumberFormatException e) {
                System.out.println("refused double: " + e.getMessage());
            }
        }
        String[] longs = { "9223372036854775807", "9223372036854775808", "-9223372036854775808", "+5", "-", "1_000" };
        for (String s : longs) {
            try {
                System.out.println("long " + Long.parseLong(s));
            } catch (NumberFormatException e) {
                System.out.println("refused long: " + e.getMessage());
            }
        }
        try {
            Integer.parseInt("zz", 16);
        } catch (NumberFormatException e) {
            System.out.println("refused hex: " + e.getMessage());
        }
        try {
            Level.valueOf("MEDIUM");
        } catch (IllegalArgumentException e) {
            System.out.println("refused enum: " + e.getMessage());
        }
        try {
            String.format("%d and %d", 1);
        } catch (IllegalArgumentException e) {
            System.out.println("refused format: " + e.getClass().getSimpleName() + " " + e.getMessage());
        }
        try {
            String.format("%d", "text");
        } catch (IllegalArgumentException e) {
            System.out.println("refused format: " + e.getClass().getSimpleName() + " " + e.getMessage());
        }
        try {
            "abc".substring(2, 1);
        } catch (StringIndexOutOfBoundsException e) {
            System.out.println("refused substring: " + e.getMessage());
        }
        try {
            new java.util.ArrayList<String>().get(0);
        } catch (IndexOutOfBoundsException e) {
            System.out.println("refused get: " + e.getMessage());
        }
        try {
            new java.util.ArrayDeque<String>().pop();
        } catch (java.util.NoSuchElementException e) {
            System.out.println("refused pop: " + e.getMessage());
        }
    }

    public static void main(String[] args) throws InterruptedException {
        refusals();
        Account account = new Account("ann", 100);
        int[] amounts = { 30, -5, 50, 40 };
        for (int amount : amounts) {
            try {
                account.withdraw(amount);
                System.out.println("withdrew " + amount + ", left " + account.balance);
            } catch (InsufficientFunds e) {
                System.out.println("refused: " + e.getMessage() + " (missing " + e.missing + ")");
            } catch (IllegalArgumentException e) {
                System.out.println("error: " + e);
            }
        }
        try {
            depth(4);
        } catch (IllegalStateException e) {
            System.out.println("caught " + e.getMessage() + " after unwinding");
        }
        System.out.println(parse("12") + " " + parse("12x") + " " + parse(""));
        try {
            wrap();
        } catch (RuntimeException e) {
            System.out.println(e.getMessage() + " <- " + e.getCause().getClass().getName() + ": " + e.getCause().getMessage());
            StackTraceElement top = e.getStackTrace()[0];
            System.out.println("thrown in " + top.getClassName() + "." + top.getMethodName());
            e.printStackTrace();
        }
        int zero = args.length;
        try {
            System.out.println(10 / zero);
        } catch (ArithmeticException e) {
            System.out.println("arithmetic: " + e.getMessage());
        }
        String none = args.length > 5 ? "x" : null;
        try {
            System.out.println(none.length());
        } catch (NullPointerException e) {
            System.out.println("null caught: " + (e instanceof RuntimeException));
        }
        try {
            audit(account);
            System.out.println("audited " + account.owner);
            audit(args.length > 5 ? account : null);
        } catch (NullPointerException e) {
            System.out.println("audit refused: " + e.getClass().getName());
            for (StackTraceElement at : e.getStackTrace()) System.err.println("\tat " + at);
        }
        Object o = "text";
        try {
            Integer i = (Integer) o;
            System.out.println(i);
        } catch (ClassCastException e) {
            System.out.println("cast refused");
        }
        try {
            throw new Error("custom error");
        } catch (Throwable t) {
            System.out.println("throwable: " + t);
        } finally {
            System.out.println("cleanup done");
        }
        Thread worker = new Thread() {
            public void run() { throw new IllegalStateException("worker failed"); }
        };
        worker.start();
        worker.join();
        System.out.println("worker ended: " + !worker.isAlive());
        System.err.println("about to fail");
        account.balance = -1;
        throw new IllegalStateException("balance corrupted: " + account.balance);
    }
}
