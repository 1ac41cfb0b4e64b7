// Exceptions as programs use them: their own classes, causes, finally,
// the machine's own errors caught and described, a stack trace, and at the
// end one that nobody catches.
public class Exceptions {
    static class InsufficientFunds extends Exception {
        final int missing;
        InsufficientFunds(String message, int missing) { super(message); this.missing = missing; }
    }

    static class Account {
        private final String owner;
        private int balance;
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

    public static void main(String[] args) {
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
        System.err.println("about to fail");
        account.balance = -1;
        throw new IllegalStateException("balance corrupted: " + account.balance);
    }
}
