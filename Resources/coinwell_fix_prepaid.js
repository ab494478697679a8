// Run by the web cashier page after every load. The cashier's prepaid-card form
// hides its amount field on narrow screens; the tablet shows it again and keeps
// the form's own submit button visible above the keyboard.
(function () {
  var amount = document.getElementById('J_prepaidAmount');
  if (amount) { amount.style.display = ''; }
  var submit = document.querySelector('form .J_submit');
  if (submit) { submit.scrollIntoView(false); }
})();
