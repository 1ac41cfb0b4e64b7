// Says hello to each name it is given, as an ordinary Java 8 program.
public class Hello {
  public static void main(String[] args) {
    System.out.println("hello " + String.join(", ", args));
  }
}
